#pragma once
// Storage for the scene tree's objects and components: blocks of like sizes
// carved from shared slabs, so that what is created together lies together
// and the frame walk and the tree walks read few cache lines. Main thread
// only, like the whole tree. Under AddressSanitizer each block is its own
// allocation, so that a use after destroy is still caught.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;

// An allocator over the same blocks, for what every object, component and
// event holds beside itself (life tokens, listeners): a tree built and torn
// down many times a second then costs the heap nothing for them.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { giveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage comes from the pools (up to the pools' largest
// block; beyond that, from the heap).
template <class T>
using PoolVector = std::vector<T, BlockAllocator<T>>;

// A shared T whose block and count come from the pools.
template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine::detail
