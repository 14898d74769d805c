// A flow network of whole capacities and the least source side of its
// minimum cuts, which the fit's integer program reduces to.
#pragma once

#include <cstdint>
#include <vector>

namespace check {

class FlowNetwork {
public:
    // More than any cut of the networks made here can cost: an arc of this
    // capacity is never cut.
    static constexpr int64_t unbounded = INT64_MAX / 4;

    explicit FlowNetwork(int nodes);
    void addArc(int from, int to, int64_t capacity);
    // Sends the most flow from source to sink (Dinic's blocking flows, with
    // no recursion: a path may be as long as the network), then returns, a
    // flag a node, the nodes the source still reaches through arcs with
    // capacity left. Every maximum flow leaves the same such set: the
    // source side of the minimum cut that lies within all the others.
    std::vector<bool> leastSourceSide(int source, int sink);

private:
    struct Arc {
        int head;
        int next;
        int64_t capacity;
    };
    bool levelled(int source, int sink);
    void blockingFlow(int source, int sink);

    // Each arc is stored with its reverse beside it: arc a's is a ^ 1.
    std::vector<Arc> arcs;
    std::vector<int> firstArc;
    std::vector<int> level;
    std::vector<int> currentArc;
};

}  // namespace check
