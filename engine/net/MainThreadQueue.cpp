#include "engine/net/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace isles::net {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};

// Never destroyed: helper threads may still post while the process exits.
Queue& TheQueue() {
    static Queue* queue = new Queue();
    return *queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        items.swap(q.items);
    }
    for (auto& fn : items) fn();
}

}  // namespace isles::net
