#pragma once
// Storage for the scene tree's objects and components: blocks of like sizes
// carved from shared slabs, so that what is created together lies together
// and the frame walk and the tree walks read few cache lines. Main thread
// only, like the whole tree. Under AddressSanitizer each block is its own
// allocation, so that a use after destroy is still caught.
#include <cstddef>

namespace engine::detail {

void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
