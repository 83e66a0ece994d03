#pragma once
/// Bullet's hashed pair cache, counting the pairs each proxy is in (private to engine/physics).
/// Removing a proxy makes Bullet scan every pair twice; a proxy in no pair (static scenery far
/// from any body, switched off by distance in bursts) skips both scans.
#include <btBulletCollisionCommon.h>

#include <unordered_map>

namespace isles::detail {

class CountingPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    /// Pairs the proxy is in.
    int PairsOf(const btBroadphaseProxy* proxy) const;

private:
    void Count(const btBroadphaseProxy* proxy, int change);
    std::unordered_map<const btBroadphaseProxy*, int> pairs_;  // proxies in no pair are left out
};

}  // namespace isles::detail
