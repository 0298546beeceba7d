/*
 * Lays out the money counter, the coin template and the missions window, and hands the resulting
 * pointers to Economy and Missions, which drive them from then on. BuildMissionsWindow first makes
 * sure the mission records exist, then MissionRow stores each row's widgets in its record; the
 * texts are placeholders until MissionsList::StartSet writes the saved state. The claim overlays,
 * main reward window, warning badge and coin template start inactive and are switched on, or
 * copied, by the missions code. Buttons look up Missions::instance when pressed, so a press
 * without one does nothing.
 */
#include "game/progression/progression_ui.h"

#include <algorithm>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/progression/coin_fly.h"
#include "game/progression/economy.h"
#include "game/progression/missions.h"
#include "game/ui/kit.h"

namespace progression_ui {
namespace {

using namespace ::ui;

/// One mission row: icon, description, progress bar, reward and the claim overlay.
void MissionRow(engine::Scene& scene, engine::SceneObject& card, MissionsList& m, int index, glm::vec2 at,
                std::string_view iconSprite, glm::vec4 accent) {
  const glm::vec2 size{880, 250};
  engine::SceneObject& row = Node(scene, "Mission" + std::to_string(index), card, size, at);
  Card(row, kWhite, 40, true, 5, Shade(accent, 1.0f) * glm::vec4(1, 1, 1, 0.6f));

  // The centre lies at -440 + 105 = -335, which leaves 30 units between the badge and the row's
  // left edge. A radius of 75, half the side, makes it a circle.
  engine::SceneObject& badge = Node(scene, "Badge", row, {150, 150}, {-size.x * 0.5f + 105, 0});
  Card(badge, accent, 75, false, 6, {1, 1, 1, 0.6f});
  Icon(scene, "Icon", badge, {90, 90}, {0, 0}, iconSprite);

  // The text box spans x from -255 to 215, between the badge, which ends at -260, and the reward
  // box, which starts at 240. Widening it either way runs into one of them.
  m.missionT =
      &TextNode(scene, "Description", row, {470, 110}, {-20, 45}, m.missionText, 46, {.color = kInk, .align = engine::TextAlign::Left, .wrap = true});
  // The bar and, right of it, how far it is in steps.
  engine::SceneObject& bar = Node(scene, "Progress", row, {360, 44}, {-75, -55});
  // ShowProgress feeds this slider a fraction from 0 to 1. The bar ends at x = 105 and the count
  // label starts at 110, so the two sizes have to change together.
  m.progressBar = &bar.AddComponent<engine::Slider>(
      engine::SliderDef{.backgroundColor = {0.87f, 0.88f, 0.95f, 1}, .fillColor = accent, .cornerRadius = 22});
  m.progressText = &TextNode(scene, "Count", row, {120, 56}, {170, -55}, "0/0", 40,
                             {.color = Shade(accent, 0.8f), .align = engine::TextAlign::Left});

  engine::SceneObject& reward = Node(scene, "Reward", row, {170, 170}, {size.x * 0.5f - 115, 0});
  Card(reward, {1.0f, 0.95f, 0.78f, 1}, 36, false);
  Icon(scene, "Coin", reward, {76, 76}, {0, 28}, kCoinSprite);
  m.rewardText = &TextNode(scene, "Amount", reward, {150, 64}, {0, -46}, "0", 52, {.color = kOrange});

  // The claim overlay covers the whole row; a tap anywhere on it claims.
  engine::SceneObject& claim = Node(scene, "Claim", row, size);
  // Made after the row's other children so that it draws over them, and given the row's size and
  // radius so that none of them shows around it.
  Card(claim, kGreen, 40, false, 6, {1, 1, 1, 0.6f});
  auto& button = claim.AddComponent<engine::Button>();
  // Captures the index and not the record, because records sit in a vector and a reference would
  // dangle if it were reallocated. The index must equal the record's place in Missions::missions,
  // since CloseReward looks it up there.
  button.SetOnClick([index] {
    if (Missions::instance) Missions::instance->CloseReward(index);
  });
  // What was done, under the word that it is: a card of three green "COMPLETED!" says nothing.
  TextNode(scene, "Done", claim, {440, 70}, {-190, 72}, "COMPLETED!", 54, {.outline = kInk, .outlineWidth = 5});
  m.claimMissionT = &TextNode(scene, "What", claim, {460, 96}, {-190, -2}, m.missionText, 38, {.wrap = true});
  TextNode(scene, "Tap", claim, {440, 50}, {-190, -80}, "Tap to claim", 36, {.color = {1, 1, 1, 0.85f}});
  Icon(scene, "Coin", claim, {100, 100}, {150, 0}, kCoinSprite);
  m.rewardTextClaim = &TextNode(scene, "Amount", claim, {180, 90}, {300, 0}, "0", 72, {.outline = kInk, .outlineWidth = 6});
  // StartSet switches the overlay on for a waiting reward but doesn't switch it off otherwise, so
  // it has to start hidden.
  claim.SetActive(false);
  m.rewardWindow = &claim;
}

}  // namespace

// The ids match the list positions and also number the saved keys, so changing one detaches a
// player's saved progress. Id 1 makes the description end in seconds. Targets step up by level:
// the first mission asks for 3 wins, then 5, then 10 from there on.
std::vector<MissionsList> DefaultMissions() {
  std::vector<MissionsList> list(3);
  list[0].missionText = "Win a race";
  list[0].countLevel1 = 3, list[0].countLevel2 = 5, list[0].countLevel3 = 10;
  list[0].rewardLevel1 = 30, list[0].rewardLevel2 = 50, list[0].rewardLevel3 = 80;
  list[0].id = 0;
  list[1].missionText = "Stay in the air for";
  list[1].countLevel1 = 10, list[1].countLevel2 = 30, list[1].countLevel3 = 60;
  list[1].rewardLevel1 = 30, list[1].rewardLevel2 = 50, list[1].rewardLevel3 = 80;
  list[1].id = 1;
  list[2].missionText = "Drive over a boost pad";
  list[2].countLevel1 = 5, list[2].countLevel2 = 15, list[2].countLevel3 = 30;
  list[2].rewardLevel1 = 30, list[2].rewardLevel2 = 50, list[2].rewardLevel3 = 80;
  list[2].id = 2;
  return list;
}

MoneyCounter BuildMoneyCounter(engine::Scene& scene, engine::SceneObject& parent, Economy& economy,
                               Missions* missions, glm::vec2 anchor, glm::vec2 offset) {
  const glm::vec2 size{300, 96};
  engine::SceneObject& pill =
      Node(scene, "MoneyCounter", parent, {.size = size, .anchored = true, .anchor = anchor, .anchoredPosition = offset});
  Card(pill, {0.13f, 0.12f, 0.30f, 0.82f}, size.y * 0.5f, true, 5, {1, 1, 1, 0.25f});
  // The coin's centre is 20 units inside the pill's left edge and its half width is 56, so it
  // overhangs that edge by 36.
  engine::Image& coin = Icon(scene, "Coin", pill, {112, 112}, {-size.x * 0.5f + 20, 0}, kCoinSprite);
  engine::Label& amount = TextNode(scene, "Amount", pill, {190, 80}, {36, 2}, "0", 60, {.outline = kInk, .outlineWidth = 4});
  economy.money = &amount;
  economy.moneyGO = &pill;
  // Bursts aim at the coin icon, not at the pill's centre. Building a second counter with the same
  // missions moves the target to the newer one.
  if (missions) missions->moneyPos = &coin.Object();
  return {.counter = &pill, .marker = &coin.Object()};
}

engine::SceneObject& BuildCoinTemplate(engine::Scene& scene, engine::SceneObject& canvas, Missions& missions) {
  engine::SceneObject& coin = Icon(scene, "Coin", canvas, {84, 84}, {0, 0}, kCoinSprite).Object();
  // SendCoins looks for this component on each copy to hand it a start and a target.
  coin.AddComponent<CoinFly>();
  coin.SetActive(false);
  missions.coin = &coin;
  missions.canvas = &canvas;
  return coin;
}

engine::SceneObject& BuildMissionsWindow(engine::Scene& scene, engine::SceneObject& window, Missions& missions,
                                         std::function<void()> close) {
  // Must run before the rows are built: they write widget pointers into these records, and
  // replacing the list later would lose them. The loop below reads indices 0 to 2, so a shorter
  // list is replaced whole; records past the third get no row.
  if (missions.missions.size() < 3) missions.missions = DefaultMissions();
  const glm::vec2 size{980, 1360};
  engine::SceneObject& card =
      Window(scene, window, {.size = size, .y = -90, .ribbon = kPurple, .title = "MISSIONS", .card = kCream});
  // The callback defaults to empty, and calling an empty std::function throws, hence the test.
  CloseButton(scene, card, CloseButtonAt(size)).SetOnClick([close = std::move(close)] {
    if (close) close();
  });

  constexpr std::string_view icons[3] = {"builtin/star", "builtin/arrow", "builtin/triangle"};
  constexpr glm::vec4 accents[3] = {kOrange, kBlue, kGreen};
  // Row centres fall at y = 350, 65 and -220; with a height of 250 that leaves gaps of 35.
  for (int i = 0; i < 3; ++i)
    MissionRow(scene, card, missions.missions[i], i, {0, 350 - i * 285.0f}, icons[i], accents[i]);

  // The marks towards the main reward, with the prize they lead to.
  TextNode(scene, "Subtitle", card, {800, 70}, {0, 540}, "Complete missions, earn coins!", 46,
           {.color = kPurple, .wrap = true});
  // The track's top edge is at -505 + 135 = -370, 25 below the last row's bottom edge at -345.
  engine::SceneObject& track = Node(scene, "Marks", card, {880, 270}, {0, -505});
  Card(track, {0.93f, 0.89f, 1.0f, 1}, 40, false);
  // The 5 is part of the text and must follow kMarks if that changes.
  TextNode(scene, "Hint", track, {700, 64}, {-80, 92}, "Claim 5 missions for a big prize!", 44, {.color = kPurple, .wrap = true});
  missions.openTrigger = std::string(kMarkEmptySprite);
  missions.closeTrigger = std::string(kMarkCollectedSprite);
  // TriggersSet takes the number of marks from this list, so entries left from an earlier build
  // would raise the claims needed for the prize.
  missions.triggers.clear();
  // Marks are 118 apart, at x = -370 to 102; the last ends at 150, clear of the chest, which
  // starts at 235.
  for (int i = 0; i < kMarks; ++i)
    missions.triggers.push_back(
        &Icon(scene, "Mark" + std::to_string(i), track, {96, 96}, {-370 + i * 118.0f, -30}, kMarkEmptySprite, kYellow));
  Icon(scene, "Prize", track, {190, 170}, {330, -10}, kChestSprite);

  // The main reward window sits over the card and opens by itself when the marks are full.
  engine::SceneObject& reward = Node(scene, "MainReward", window, {4000, 4000});
  engine::SceneObject& rcard = Window(
      scene, reward, {.size = {820, 900}, .ribbon = kOrange, .title = "BIG PRIZE!", .card = kCream, .dim = 0.7f});
  Icon(scene, "Glow", rcard, {520, 520}, {0, 90}, "builtin/glow", {1.0f, 0.86f, 0.35f, 0.9f});
  Icon(scene, "Chest", rcard, {380, 340}, {0, 100}, kOpenChestSprite);
  Icon(scene, "Coin", rcard, {110, 110}, {-70, -150}, kCoinSprite);
  TextNode(scene, "Amount", rcard, {220, 100}, {70, -150}, std::to_string(Missions::kMainRewardMoney), 84, {.color = kOrange});
  engine::Button& claim = Pill(scene, "Claim", rcard, {460, 150}, {0, -320}, kGreen, "CLAIM", 72);
  // Assigned directly because this handler needs the pressed button: its position is where the
  // prize coins start.
  claim.onClick = [](engine::Button& b) {
    if (Missions::instance) Missions::instance->MainReward(&b.Object());
  };
  reward.SetActive(false);
  missions.mainRewardWindow = &reward;
  return card;
}

engine::SceneObject& BuildMissionsWarning(engine::Scene& scene, engine::SceneObject& button, Missions& missions) {
  const auto* rect = button.GetComponent<engine::RectTransform>();
  // The badge is centred 12 units inside the corner on both axes: a LocalMax of (100, 50) gives
  // (88, 38). Without a RectTransform it lands on the button's origin.
  const glm::vec2 corner = rect ? rect->LocalMax() - glm::vec2(12) : glm::vec2(0);
  engine::SceneObject& badge = Node(scene, "Warning", button, {64, 64}, corner);
  Card(badge, kRed, 32, true, 5, kWhite);
  TextNode(scene, "Mark", badge, {40, 52}, {0, 2}, "!", 46);
  badge.SetActive(false);
  missions.warning = &badge;
  return badge;
}

}  // namespace progression_ui
