#include "picture/decode_memory.h"

#include <cstdlib>
#include <new>

namespace picture {

namespace {

thread_local DecodeBudget* budget = nullptr;

// When memory runs out the new handler is called (the runner's ends the run
// with a message), so a picture too large for the memory left is never
// taken for a damaged one.
void* heapAllocate(void* block, size_t size) {
    for (;;) {
        void* got = block != nullptr ? std::realloc(block, size) : std::malloc(size);
        if (got != nullptr || size == 0) return got;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

}  // namespace

DecodeBudget::DecodeBudget(uint64_t bytes, uint64_t largestGrown)
    : left(bytes), largestGrown(largestGrown), outer(budget) {
    budget = this;
}

DecodeBudget::~DecodeBudget() {
    budget = outer;
}

void* decoderAllocate(void* block, size_t oldSize, size_t size) {
    if (budget != nullptr && size > oldSize) {
        const uint64_t growth = size - oldSize;
        if (growth > budget->left || (block != nullptr && size > budget->largestGrown)) {
            budget->overdrawn = true;
            return nullptr;
        }
        budget->left -= growth;
    }
    return heapAllocate(block, size);
}

void* stbAllocate(size_t size) {
    return heapAllocate(nullptr, size);
}

}  // namespace picture
