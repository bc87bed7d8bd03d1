// Work split into stretches that several threads do at once. Every item is worked on alone,
// so the results never depend on how many threads there are.
#pragma once

#include <cstdint>
#include <functional>

// stueck(von, bis) for stretches covering [0, n), at least `mindestens` items each, on as many
// threads as this process may run on (at most 16), this one among them.
void NebeneinanderAusfuehren(std::int64_t n, std::int64_t mindestens,
                             const std::function<void(std::int64_t von, std::int64_t bis)>& stueck);
