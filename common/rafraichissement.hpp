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

// The polling screen's helper, one frame of it: once more than `intervalle`
// seconds have passed since `temps`, clears `test` (periodic requests show no
// overlay), sets `temps` to now and returns true; the screen then sends its
// main request. A polling screen's update() is, after the gift's rule:
//
//   if (common::echeance(time(), temps, test, 10.0)) startRoutine(Liste(adresse()));
inline bool echeance(double maintenant, double& temps, bool& test, double intervalle) {
    if (!doitRafraichir(maintenant, temps, intervalle)) return false;
    test = false;
    temps = maintenant;
    return true;
}
// The same for a screen whose polls have no overlay to decide (the header bar).
inline bool echeance(double maintenant, double& temps, double intervalle) {
    bool sansIncrustation = false;
    return echeance(maintenant, temps, sansIncrustation, intervalle);
}

}  // namespace common
