/*
 * Creates the content object and pins it to the edge where the rows start; SetLayoutOrientation
 * does nothing until AddToParent has filled Container.
 */
#include "shell/list_view/table_view_content.hpp"

#include "engine/core/scene.hpp"

namespace shell {

void TableViewContent::AddToParent(engine::RectTransform& parent) {
    engine::Object& holder = parent.scene().create(containerIdentifier);
    auto& rect = holder.addComponent<engine::RectTransform>();
    Container = rect;
    holder.setParent(&parent.object(), false);
    holder.setActive(true);
    rect.setOffsetMin({0.0f, 0.0f});
    rect.setOffsetMax({0.0f, 0.0f});
}

void TableViewContent::SetLayoutOrientation(TableViewLayoutOrientation orientation) {
    engine::RectTransform* rect = Container.get();
    if (!rect) return;
    if (orientation == TableViewLayoutOrientation::Vertical) {
        // Equal y anchors leave the height to the size delta alone, and pivot y 1 keeps the top
        // edge still as it grows.
        rect->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->setPivot({0.5f, 1.0f});
    } else {
        rect->setAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect->setPivot({0.0f, 0.5f});
    }
}

}  // namespace shell
