// Registration of the transitions with the reflection registry: scene files author them beside their
// layers ({"type": "Halcyra.UI.VidaTransitionFade", "fields": {...}}), clones get their own copies.
// What Initialize computes is not stored.
#include "host/Reflect.h"
#include "ui/core/transitions/VidaTransitionBase.h"
#include "ui/core/transitions/VidaTransitionDifferentInAndOut.h"
#include "ui/core/transitions/VidaTransitionFade.h"
#include "ui/core/transitions/VidaTransitionFadeCombined.h"
#include "ui/core/transitions/VidaTransitionFadeSingle.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"
#include "ui/core/transitions/VidaTransitionRipple.h"
#include "ui/core/transitions/VidaTransitionScale.h"
#include "ui/core/transitions/VidaTransitionSlide.h"

using namespace Halcyra::UI;
using Host::Reflect::NotStored;

// The settings and entry points that transitions share; each registration below names this type as
// its base and adds just what is its own.
HOST_REFLECT(VidaTransitionBase, "Halcyra.UI.VidaTransitionBase", void) {
    c.Field("inInterpolator", &VidaTransitionBase::inInterpolator);
    c.Field("outInterpolator", &VidaTransitionBase::outInterpolator);
    c.Field("inDurationSeconds", &VidaTransitionBase::inDurationSeconds);
    c.Field("outDurationSeconds", &VidaTransitionBase::outDurationSeconds);
    // Initialize finds the layer through the owner, so a transition read without one logs an error
    // there and has no layer to cull.
    c.Field("owner", &VidaTransitionBase::owner);
    // Stored like the fields above, but Initialize sets it to 1, so a value read from a file holds
    // just until then.
    c.Field("transitionFactor", &VidaTransitionBase::transitionFactor);
    // TransitionIn and TransitionOut are overloaded, so a cast has to pick the member meant. Both
    // forms are registered under one name and differ in their arguments: without one the
    // transition's stored duration is used, and a float replaces it for that run.
    c.Method("TransitionIn", static_cast<void (VidaTransitionBase::*)()>(&VidaTransitionBase::TransitionIn));
    c.Method("TransitionIn",
             static_cast<void (VidaTransitionBase::*)(float)>(&VidaTransitionBase::TransitionIn));
    c.Method("TransitionOut",
             static_cast<void (VidaTransitionBase::*)()>(&VidaTransitionBase::TransitionOut));
    c.Method("TransitionOut",
             static_cast<void (VidaTransitionBase::*)(float)>(&VidaTransitionBase::TransitionOut));
    c.Method("SetFullIn", &VidaTransitionBase::SetFullIn);
    c.Method("SetFullOut", &VidaTransitionBase::SetFullOut);
}

// The empty body still registers the type under its name with the base's fields and methods, which
// is what lets a scene file name it.
HOST_REFLECT(VidaTransitionImmediate, "Halcyra.UI.VidaTransitionImmediate", VidaTransitionBase) {}

HOST_REFLECT(VidaTransitionMatchParent, "Halcyra.UI.VidaTransitionMatchParent", VidaTransitionBase) {}

HOST_REFLECT(VidaTransitionDifferentInAndOut, "Halcyra.UI.VidaTransitionDifferentInAndOut",
             VidaTransitionBase) {
    // Neither member is marked NotStored, so the choice for each direction is kept with the scene.
    c.Field("inTransition", &VidaTransitionDifferentInAndOut::inTransition);
    c.Field("outTransition", &VidaTransitionDifferentInAndOut::outTransition);
}

HOST_REFLECT(VidaTransitionFade, "Halcyra.UI.VidaTransitionFade", VidaTransitionBase) {
    // Both are registered, so they can be found by name, yet neither goes into a scene file.
    c.Field("Graphics", &VidaTransitionFade::Graphics, NotStored);
    c.Field("OriginalAlphas", &VidaTransitionFade::OriginalAlphas, NotStored);
}

HOST_REFLECT(VidaTransitionFadeSingle, "Halcyra.UI.VidaTransitionFadeSingle", VidaTransitionBase) {
    c.Field("graphic", &VidaTransitionFadeSingle::graphic, NotStored);
    c.Field("originalAlpha", &VidaTransitionFadeSingle::originalAlpha, NotStored);
}

// The two end scales are authored; normativeScale is left out of the stored fields.
HOST_REFLECT(VidaTransitionScale, "Halcyra.UI.VidaTransitionScale", VidaTransitionBase) {
    c.Field("fromScale", &VidaTransitionScale::fromScale);
    c.Field("toScale", &VidaTransitionScale::toScale);
    c.Field("normativeScale", &VidaTransitionScale::normativeScale, NotStored);
}

// The two directions are what a scene file sets; the three positions after them are not stored.
HOST_REFLECT(VidaTransitionSlide, "Halcyra.UI.VidaTransitionSlide", VidaTransitionBase) {
    c.Field("outDestinationDirection", &VidaTransitionSlide::outDestinationDirection);
    c.Field("inOriginDirection", &VidaTransitionSlide::inOriginDirection);
    c.Field("inPosition", &VidaTransitionSlide::inPosition, NotStored);
    c.Field("outDestination", &VidaTransitionSlide::outDestination, NotStored);
    c.Field("inOrigin", &VidaTransitionSlide::inOrigin, NotStored);
}

HOST_REFLECT(VidaTransitionFadeCombined, "Halcyra.UI.VidaTransitionFadeCombined", VidaTransitionBase) {
    c.Field("renderBehavior", &VidaTransitionFadeCombined::renderBehavior);
    // Storing this would carry its value from one run over into the next load.
    c.Field("renderedOnce", &VidaTransitionFadeCombined::renderedOnce, NotStored);
}

// Nothing of its own is registered, so a scene file can set just the shared fields, such as
// durations and interpolators.
HOST_REFLECT(VidaTransitionRipple, "Halcyra.UI.VidaTransitionRipple", VidaTransitionBase) {}
