/*
 * Keeps a count per proxy in step with Bullet's pair cache by comparing the cache's size before
 * and after each base call. The bulk calls read that count to decide whether the base scan is
 * needed, and the scan's own removals come back through the removeOverlappingPair override, so
 * counts fall there too.
 */
#include "engine/physics/detail/CountingPairCache.h"

namespace isles::detail {

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // Adding a pair that is already cached returns it without growing the cache, so it is not
    // counted twice.
    if (getNumOverlappingPairs() > before) {
        Count(proxy0, 1);
        Count(proxy1, 1);
    }
    return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // The returned user data can be null even for a removed pair, so only the size tells.
    if (getNumOverlappingPairs() < before) {
        Count(proxy0, -1);
        Count(proxy1, -1);
    }
    return userData;
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (PairsOf(proxy) > 0) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (PairsOf(proxy) > 0) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

int CountingPairCache::PairsOf(const btBroadphaseProxy* proxy) const {
    auto it = pairs_.find(proxy);
    return it == pairs_.end() ? 0 : it->second;
}

void CountingPairCache::Count(const btBroadphaseProxy* proxy, int change) {
    auto [it, fresh] = pairs_.try_emplace(proxy, 0);
    it->second += change;
    // Erasing at zero also keeps no key for a proxy whose pairs are gone, so a later proxy at the
    // same address starts from nothing.
    if (it->second <= 0) pairs_.erase(it);
}

}  // namespace isles::detail
