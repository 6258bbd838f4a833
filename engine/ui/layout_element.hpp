#pragma once
// LayoutElement: the sizes an object asks of the layout group above it.
// A negative value means "not set" (the group then uses 0 for it).
#include "engine/core/component.hpp"

namespace engine {

class LayoutElement : public Component {
  public:
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }
    // Left out of its group's layout altogether.
    bool ignoreLayout() const { return ignoreLayout_; }

    void setMinWidth(float v);
    void setMinHeight(float v);
    void setPreferredWidth(float v);
    void setPreferredHeight(float v);
    void setFlexibleWidth(float v);
    void setFlexibleHeight(float v);
    void setIgnoreLayout(bool v);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void set(float& field, float v);
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    bool ignoreLayout_ = false;
};

}  // namespace engine
