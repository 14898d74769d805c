#include "check/min_cut.h"

#include <algorithm>
#include <deque>

namespace check {

FlowNetwork::FlowNetwork(int nodes) : firstArc(nodes, -1) {}

void FlowNetwork::addArc(int from, int to, int64_t capacity) {
    arcs.push_back({to, firstArc[from], capacity});
    firstArc[from] = static_cast<int>(arcs.size()) - 1;
    arcs.push_back({from, firstArc[to], 0});
    firstArc[to] = static_cast<int>(arcs.size()) - 1;
}

// Breadth-first levels from the source through arcs with capacity left;
// true when the sink has one.
bool FlowNetwork::levelled(int source, int sink) {
    level.assign(firstArc.size(), -1);
    std::deque<int> queue{source};
    level[source] = 0;
    while (!queue.empty()) {
        int node = queue.front();
        queue.pop_front();
        for (int a = firstArc[node]; a >= 0; a = arcs[a].next) {
            if (arcs[a].capacity <= 0 || level[arcs[a].head] >= 0) continue;
            level[arcs[a].head] = level[node] + 1;
            queue.push_back(arcs[a].head);
        }
    }
    return level[sink] >= 0;
}

// Paths from the source along rising levels, held as a stack of arcs; a
// node from which no arc leads on leaves the levels.
void FlowNetwork::blockingFlow(int source, int sink) {
    currentArc = firstArc;
    std::vector<int> path;
    auto tip = [&] { return path.empty() ? source : arcs[path.back()].head; };
    int node = source;
    for (;;) {
        if (node == sink) {
            int64_t least = unbounded;
            for (int a : path) least = std::min(least, arcs[a].capacity);
            size_t firstFull = path.size();
            for (size_t i = 0; i < path.size(); ++i) {
                arcs[path[i]].capacity -= least;
                arcs[path[i] ^ 1].capacity += least;
                if (firstFull == path.size() && arcs[path[i]].capacity == 0) firstFull = i;
            }
            path.resize(firstFull);
            node = tip();
            continue;
        }
        int& a = currentArc[node];
        while (a >= 0 && (arcs[a].capacity <= 0 || level[arcs[a].head] != level[node] + 1)) a = arcs[a].next;
        if (a >= 0) {
            path.push_back(a);
            node = arcs[a].head;
            continue;
        }
        if (path.empty()) return;
        level[node] = -1;
        path.pop_back();
        node = tip();
        currentArc[node] = arcs[currentArc[node]].next;
    }
}

std::vector<bool> FlowNetwork::leastSourceSide(int source, int sink) {
    while (levelled(source, sink)) blockingFlow(source, sink);
    std::vector<bool> side(firstArc.size());
    for (size_t i = 0; i < side.size(); ++i) side[i] = level[i] >= 0;
    return side;
}

}  // namespace check
