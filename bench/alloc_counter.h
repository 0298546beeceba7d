#pragma once
// Heap allocations made by this benchmark binary so far: the global operator new that counts them
// lives in drawing_bench.cpp (one replacement per program).
long CountedAllocations();
