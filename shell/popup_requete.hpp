#pragma once
// A popup that an opener fills with one request: the opener creates a copy of
// the popup's template, starts the returned routine on itself (the request
// belongs to the opener) and shows the copy. The routine keeps a Ref to the
// popup, so a copy closed before its reply arrives is simply not filled.
#include <string>

#include "engine/core/routine.hpp"

namespace shell {

class PopupRequete {
public:
    virtual ~PopupRequete() = default;
    // The popup's first request, to the complete address `url`.
    virtual engine::Routine premiereRequete(std::string url) = 0;
};

}  // namespace shell
