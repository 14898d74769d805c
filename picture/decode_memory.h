// The memory stb takes. Its decoders' allocations count against the budget
// of the picture being decoded, if any: a PNG whose data inflates past the
// size its header declares is stopped as it inflates, not at the end of
// the address space. Beyond that, running out of memory is the same as for
// the rest of the host: the new handler the runner set is called.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture {

// While one lives, the decoders may take `bytes` in all, their blocks
// grown counted by what they grow, and no block may grow past
// `largestGrown`: stb grows a block only as it gathers the compressed data
// and as the inflated data passes what was declared, so this stops a bomb
// at the first growth past its own size, not at the budget's end.
class DecodeBudget {
public:
    DecodeBudget(uint64_t bytes, uint64_t largestGrown);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // An allocation was refused because it would have gone past the budget.
    bool exceeded() const { return overdrawn; }

private:
    friend void* decoderAllocate(void* block, size_t oldSize, size_t size);

    uint64_t left;
    uint64_t largestGrown;
    bool overdrawn = false;
    DecodeBudget* outer;
};

// A new block (block null) or one grown from oldSize: null past the budget.
void* decoderAllocate(void* block, size_t oldSize, size_t size);
// Any other of stb's allocations (the rasteriser, the resizer).
void* stbAllocate(size_t size);

}  // namespace picture
