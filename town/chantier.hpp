#pragma once
// The construction site and the countdown over a plot under construction.
// Both count on the engine clock from their start; the elapsed time is
// rounded to whole seconds, a half to the even neighbour, before it is
// subtracted. The site places its workers, and when its time is up and the
// building "B" + plot exists, raises the building one level, removes its
// workers and leaves; the countdown shows the time left and leaves at zero.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace town {

class ExtendedFlycam;

class ConstructeursEncours : public engine::Component {
  public:
    long long dure = 0;  // seconds left when placed
    long long id = 0;    // plot; the object is "CC" + id
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    engine::Prefab followMouse;
    std::string TypeBatiment;  // the kind word handed to each worker
    std::string typebatiment;  // the tag of the objects beside which workers appear
    std::vector<engine::Ref<engine::Object>> target;
    double temps = 0;

    // Workers beside every object tagged `typebatiment`, as at the start.
    void RefaireTag();
    // Counts `secondes` again from now (a new time for the same plot).
    void relancer(long long secondes);

  protected:
    void start() override;
    void update() override;
};

class TimerBatment : public engine::Component {
  public:
    engine::Ref<engine::Text> TexttempsConstruction;
    engine::Ref<engine::Image> LoadingBar1;
    long long dure = 0;
    double temps = 0;

    void relancer(long long secondes);

  protected:
    void start() override;
    void update() override;

  private:
    void afficher();
};

}  // namespace town
