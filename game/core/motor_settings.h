#pragma once
// Motor settings: target velocity (degrees per second; negative drives a car towards the finish),
// force (the largest torque) and the free-spin flag. The hinge joint's own motor value is exactly
// this plain value and is copied into the joint when assigned, so the game uses it as is.
#include "engine/physics/hinge_joint.h"

using MotorSettings = engine::JointMotor;
