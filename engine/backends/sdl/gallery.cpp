/*
 * Fills a scene with fixed demonstration content and collects references to the parts a caller may
 * want to drive. buildGallery() passes one Gallery through three builders: the world, the widget
 * panel on the left and the scrolling list on the right. Sibling order matters on the canvas,
 * since later children are painted over earlier ones. The positions are fixed numbers, and a
 * running cursor stacks the rows of the widget panel.
 */
#include "engine/backends/sdl/gallery.hpp"

#include <string>

#include "engine/ui/builder.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"

namespace engine::sdl {

namespace {

using ui::Placement;

// Anchored to the parent's top-left corner, (x, y) down from it.
Placement topLeft(float x, float y, float width, float height) {
    // The first three pairs put both anchors and the pivot at the top-left corner. The y offset is
    // negated because UI coordinates run upwards: a y of 70 becomes -70, which is 70 below the
    // parent's top edge.
    return Placement{{0, 1}, {0, 1}, {0, 1}, {x, -y}, {width, height}};
}

// The camera is created and aimed first because the castle label at the end copies its rotation.
void buildWorld(Scene& scene, Gallery& g) {
    Object& world = scene.create("World");

    Object& cameraObject = scene.create("Main Camera", &world);
    cameraObject.tag = "MainCamera";
    cameraObject.transform().setLocalPosition({0.0f, 6.0f, -12.0f});
    cameraObject.transform().lookAt({0.0f, 0.0f, 4.0f});
    g.camera = Ref<Camera>(cameraObject.addComponent<Camera>());

    Object& sun = scene.create("Directional Light", &world);
    sun.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.addComponent<Light>();
    light.color = {1.0f, 0.96f, 0.88f, 1.0f};

    Object& ground = scene.create("Ground", &world);
    ground.addComponent<Mesh>(MeshShape::Plane, glm::vec3(400.0f, 1.0f, 400.0f),
                              glm::vec4(0.36f, 0.55f, 0.27f, 1));

    struct Shape {
        const char* name;
        MeshShape shape;
        glm::vec3 position, size;
        glm::vec4 color;
    };
    // For the solid shapes y is half the height, so that they stand on the ground at y = 0: the
    // castle is 3 high and sits at 1.5. The field is a flat plane, raised by 0.02 so that it does
    // not share the ground's depth and flicker against it.
    const Shape shapes[] = {
        {"Castle", MeshShape::Box, {7, 1.5f, 6}, {3, 3, 3}, {0.72f, 0.66f, 0.58f, 1}},
        {"Tower", MeshShape::Cylinder, {11, 2, 10}, {1.4f, 4, 1.4f}, {0.62f, 0.58f, 0.52f, 1}},
        {"Barn", MeshShape::Box, {5, 0.75f, 0}, {2.5f, 1.5f, 2}, {0.6f, 0.3f, 0.18f, 1}},
        {"Boulder",
         MeshShape::Sphere,
         {8.5f, 0.6f, 1},
         {1.2f, 1.2f, 1.2f},
         {0.55f, 0.55f, 0.58f, 1}},
        {"Field", MeshShape::Plane, {9, 0.02f, -3}, {4, 1, 3}, {0.85f, 0.74f, 0.3f, 1}},
    };
    for (const Shape& s : shapes) {
        Object& o = scene.create(s.name, &world);
        o.transform().setLocalPosition(s.position);
        o.addComponent<Mesh>(s.shape, s.size, s.color);
    }

    // A level label over the castle, turned towards the camera.
    Object& label = scene.create("Castle Label", &world);
    label.transform().setLocalPosition({7.0f, 4.2f, 6.0f});
    // The rotation is copied once. A camera turned later does not take the label with it unless
    // this is set again.
    label.transform().setLocalRotation(cameraObject.transform().rotation());
    // Brings canvas units down to world size: the 220 x 56 rectangle set below becomes 4.4 x 1.12
    // world units.
    label.transform().setLocalScale(glm::vec3(0.02f));
    auto& rt = label.addComponent<RectTransform>();
    rt.setSizeDelta({220.0f, 56.0f});
    auto& canvas = label.addComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    label.addComponent<Image>().color = {0.1f, 0.1f, 0.12f, 0.75f};
    Text& t = ui::text(scene, label, "Level", ui::fill(4), "Château niv. 3", 30);
    t.alignment = TextAnchor::MiddleCenter;
    g.worldLabel = Ref<Canvas>(canvas);
}

void buildWidgets(Scene& scene, Object& panel, Gallery& g) {
    float y = 16;
    // Hands out the top of the next row and moves the cursor past it with a gap of 10. From 16,
    // next(30) returns 16 and leaves 56, then next(40) returns 56 and leaves 106. Widgets that
    // share a row must therefore share one call.
    auto next = [&y](float height) {
        float at = y;
        y += height + 10;
        return at;
    };
    Text& title = ui::text(scene, panel, "Title", topLeft(16, next(30), 400, 30), "Widgets", 26);
    title.alignment = TextAnchor::MiddleLeft;
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter,
                                  TextAnchor::LowerRight};
    float at = next(40);
    // Three boxes of 128 with gaps of 8 fill the 400-wide column: the last starts at 16 + 272 =
    // 288 and ends at 416. The text is a sibling created after its box, so it is painted over it,
    // at sizes 14, 18 and 22.
    for (int i = 0; i < 3; ++i) {
        ui::panel(scene, panel, "Align " + std::to_string(i),
                  topLeft(16 + 136.0f * float(i), at, 128, 40), {1, 1, 1, 0.08f});
        Text& t = ui::text(scene, panel, "Align Text " + std::to_string(i),
                           topLeft(16 + 136.0f * float(i), at, 128, 40), "Forêt", 14 + 4 * i);
        t.alignment = anchors[i];
    }
    ui::text(
        scene, panel, "Wrapped", topLeft(16, next(44), 400, 44),
        "« Les bûcherons récoltent le bois ; l’œuvre coûte 1 200 € … » — texte renvoyé à la ligne.",
        15, {0.95f, 0.9f, 0.75f, 1});

    at = next(44);
    // Two columns of 190 start at 16 and 226, so the right one also ends at 416. The input fields
    // and the drop-downs below use the same columns.
    g.button =
        Ref<Button>(ui::button(scene, panel, "Button", "Construire", topLeft(16, at, 190, 44)));
    Button& off =
        ui::button(scene, panel, "Disabled Button", "Indisponible", topLeft(226, at, 190, 44));
    off.interactable = false;
    g.disabledButton = Ref<Button>(off);

    at = next(36);
    InputField& name = ui::input(scene, panel, "Name", topLeft(16, at, 190, 36), "Pseudo");
    name.setText("Aurélie");
    g.name = Ref<InputField>(name);
    InputField& pass =
        ui::input(scene, panel, "Password", topLeft(226, at, 190, 36), "Mot de passe", true);
    pass.setText("secret");
    g.password = Ref<InputField>(pass);

    Slider& slider = ui::slider(scene, panel, "Slider", topLeft(16, next(24), 400, 24), 0, 100);
    slider.wholeNumbers = true;
    slider.setValue(60);
    g.slider = Ref<Slider>(slider);

    at = next(44);
    // The painter draws no sprite files: an image that names a sprite shows its placeholder, or
    // nothing. The placeholder is set here so that the shield appears as a framed initial.
    ui::image(scene, panel, "Shield", topLeft(16, at, 44, 44), "bouclier", {0.85f, 0.7f, 0.3f, 1})
        .placeholder = {Placeholder::Shape::Initial, {0.85f, 0.7f, 0.3f, 1}, "Bouclier"};
    // Created before the fill, which has the same rectangle, so that it lies beneath and shows
    // where the fill stops.
    ui::panel(scene, panel, "Bar Back", topLeft(76, at + 12, 340, 20), {0, 0, 0, 0.4f});
    Image& bar =
        ui::panel(scene, panel, "Bar Fill", topLeft(76, at + 12, 340, 20), {0.3f, 0.75f, 0.35f, 1});
    // The painter draws this share of the width from the left: 136 of the 340 units.
    bar.fillAmount = 0.4f;

    at = next(34);
    Dropdown& resources = ui::dropdown(scene, panel, "Resource", topLeft(16, at, 190, 34));
    resources.addOptions({"Bois", "Terre", "Pierre", "Nourriture"});
    g.dropdown = Ref<Dropdown>(resources);
    Dropdown& open = ui::dropdown(scene, panel, "Language", topLeft(226, at, 190, 34));
    open.addOptions({"Français", "English", "Español"});
    // Only recorded here. buildGallery() opens it once the scrolling list exists.
    g.openDropdown = Ref<Dropdown>(open);
}

// The view holds the mask and the scroll rectangle. Its one child, the content, is taller than the
// view and carries the rows, so scrolling moves a single object.
void buildList(Scene& scene, Object& parent, int rows, Gallery& g) {
    Image& view =
        ui::panel(scene, parent, "List", topLeft(460, 70, 360, 620), {0.1f, 0.1f, 0.1f, 0.85f});
    view.object().addComponent<Mask>();
    auto& scroll = view.object().addComponent<ScrollRect>();
    scroll.horizontal = false;
    Object& content = scene.create("Content", &view.object());
    auto& crt = content.addComponent<RectTransform>();
    // Anchored across the parent's top edge with the pivot there too, so the width follows the
    // view and the height extends downwards from the top.
    crt.setAnchors({0, 1}, {1, 1});
    crt.setPivot({0.5f, 1});
    auto& layout = content.addComponent<VerticalLayoutGroup>();
    layout.setSpacing(4);
    layout.setPadding({6, 6, 6, 6});
    layout.setChildForceExpandHeight(false);
    const float rowHeight = 52;
    // A width of 0 adds nothing to the stretched anchors. The height is the vertical padding, 6 +
    // 6, plus 56 for each row: 40 rows give 12 + 2240 = 2252. Ten rows give 572 and fit the
    // 620-high view, while eleven give 628 and scroll. The row height, spacing and padding must
    // stay in step with this sum.
    crt.setSizeDelta({0, 12 + float(rows) * (rowHeight + 4)});
    scroll.content = Ref<RectTransform>(crt);
    for (int i = 0; i < rows; ++i) {
        // Every row passes the same position, as the layout group on the content is what stacks
        // them. Odd and even rows differ in shade so that their edges can be told apart.
        Image& row =
            ui::panel(scene, content, "Row " + std::to_string(i), ui::at(0, 0, 100, rowHeight),
                      i % 2 ? glm::vec4(0.22f, 0.2f, 0.18f, 1) : glm::vec4(0.27f, 0.24f, 0.2f, 1));
        row.object().addComponent<LayoutElement>().setPreferredHeight(rowHeight);
        // Rows 0, 3, 6 and so on show the framed initial of the bow, the others the round sword
        // placeholder, so both shapes appear in the list.
        ui::image(scene, row.object(), "Icon", topLeft(6, 6, 40, 40), i % 3 ? "epee" : "arc",
                  {0.75f, 0.6f, 0.35f, 1})
            .placeholder = {i % 3 ? Placeholder::Shape::Round : Placeholder::Shape::Initial,
                            {0.75f, 0.6f, 0.35f, 1},
                            i % 3 ? "Épée" : "Arc"};
        ui::text(scene, row.object(), "Name", topLeft(54, 6, 200, 22),
                 "Guerrier n° " + std::to_string(i + 1), 16);
        // The figures grow with the index so that rows can be told apart: row 0 reads 120 and 40,
        // row 10 reads 190 and 50.
        ui::text(
            scene, row.object(), "Figures", topLeft(54, 28, 200, 18),
            "Puissance " + std::to_string(120 + 7 * i) + " · coût " + std::to_string(40 + i) + " €",
            13, {0.8f, 0.8f, 0.8f, 1});
        // Anchored to the middle of the row's right edge and 8 in from it, so the button stays
        // there whatever width the row gets.
        ui::button(scene, row.object(), "Voir", "Voir",
                   Placement{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {80, 34}});
    }
    g.list = Ref<ScrollRect>(scroll);
}

}  // namespace

Gallery buildGallery(Scene& scene, int rows) {
    Gallery g;
    buildWorld(scene, g);
    Canvas& canvas = ui::canvas(scene, nullptr, "Gallery Canvas");
    g.canvas = Ref<Canvas>(canvas);
    Object& root = canvas.object();
    Text& header =
        ui::text(scene, root, "Header", ui::top(50), "Galerie : é è ê à ç ô û ï œ ’ « » € …", 28);
    header.alignment = TextAnchor::MiddleCenter;
    // Spans x from 16 to 448, which leaves 12 units before the list at 460. Both are 620 high and
    // start 70 down, below the header.
    Image& panel = ui::panel(scene, root, "Widgets", topLeft(16, 70, 432, 620));
    buildWidgets(scene, panel.object(), g);
    buildList(scene, root, rows, g);
    // Open last, so that its list lies over the rest of the canvas.
    if (Dropdown* d = g.openDropdown.get()) d->show();
    return g;
}

}  // namespace engine::sdl
