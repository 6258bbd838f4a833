#pragma once
// Polling screens keep the engine time of their last periodic request (`temps`)
// and send their main request again once strictly more than their interval has
// passed. A screen whose start step leaves `temps` at 0 therefore polls in its
// first frames, right after its opening request.
namespace common {

// Seconds on the scaled engine clock. At exactly `intervalle` it is not due.
inline bool doitRafraichir(double maintenant, double temps, double intervalle) {
    return maintenant - temps > intervalle;
}

// One frame of a polling screen: once more than `intervalle` seconds have
// passed since `temps`, clears `test` (periodic requests show no overlay), sets
// `temps` to now and returns true; the screen then sends its main request.
inline bool echeance(double maintenant, double& temps, bool& test, double intervalle) {
    if (!doitRafraichir(maintenant, temps, intervalle)) return false;
    test = false;
    temps = maintenant;
    return true;
}

}  // namespace common
