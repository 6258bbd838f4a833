#pragma once
// Type identities for lookups by type without dynamic_cast on the hot paths.
//
// Every component (and scene system) records, when it is added, the kind of
// its exact class. A lookup for class U asks that kind whether it is a U: the
// first time for a pair of classes the answer comes from dynamic_cast and is
// kept, so from then on each candidate costs one small-integer compare, base
// classes included (a lookup for Graphic finds an Image).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine::detail {

inline uint32_t nextTypeIndex() {
    static uint32_t next = 0;
    return next++;
}

// A small integer per class asked about, dense from 0.
template <class T>
uint32_t typeIndex() {
    static const uint32_t index = nextTypeIndex();
    return index;
}

// What is known of one exact class: for each class index asked about, 0 when
// not asked yet, 1 when it is one, 2 when it is not.
struct TypeKind {
    std::vector<uint8_t> isA;
    // For a class beside the base (an interface), where it lies in the exact
    // class: the same for every object of that class.
    std::vector<std::ptrdiff_t> offset;
    // Set once a component of the class ran the engine's default update() or
    // lateUpdate(): the class does not override it, so later ones of the
    // class are never listed for that step.
    bool noUpdate = false;
    bool noLateUpdate = false;
    // The same for start(): once set, a component of the class that takes
    // no step of the frame either counts as started as soon as it is live,
    // and is never queued for step 3.
    bool noStart = false;
    // The same for the contact calls made every step while two colliders
    // keep touching (world/contacts.hpp).
    bool noCollisionStay = false;
    bool noTriggerStay = false;
};

template <class T>
TypeKind* kindOf() {
    static TypeKind kind;
    return &kind;
}

// `object` as a U, or nullptr; `kind` is the kind of object's exact class.
template <class U, class Base>
U* kindCast(Base* object, TypeKind* kind) {
    const uint32_t u = typeIndex<U>();
    uint8_t known = u < kind->isA.size() ? kind->isA[u] : 0;
    if (known == 2) return nullptr;
    if constexpr (std::is_base_of_v<Base, U>) {
        if (known == 1) return static_cast<U*>(object);
    } else {
        // A class beside Base (an interface): the first cast's adjustment is
        // kept with the answer.
        if (known == 1)
            return reinterpret_cast<U*>(reinterpret_cast<char*>(object) + kind->offset[u]);
    }
    U* cast = dynamic_cast<U*>(object);
    if (kind->isA.size() <= u) {
        kind->isA.resize(u + 1, 0);
        kind->offset.resize(u + 1, 0);
    }
    kind->isA[u] = cast ? 1 : 2;
    if (cast)
        kind->offset[u] = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object);
    return cast;
}

}  // namespace engine::detail
