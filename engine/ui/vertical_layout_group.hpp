#pragma once
#include "engine/ui/layout_group.hpp"
