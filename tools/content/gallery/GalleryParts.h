#pragma once
// The parts of the gallery scene, built in the order GalleryScene calls them.

namespace Host {
class SceneObject;
}
class GalleryManager;

namespace AtomRoomContent::Gallery {

// A page: a full-canvas layer (stored popped; a scrubbing layer with `scrubbing`) with its title, a
// back button and a readout line; returns the page; `readout` receives the readout's object.
Host::SceneObject* Page(const char* name, Host::SceneObject* canvas, GalleryManager* gallery,
                        Host::SceneObject** readout = nullptr, bool scrubbing = false);

// The home layer with the page list; expects every page to exist.
void BuildHome(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildButtons(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildList(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildDropdown(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildQuadSlider(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildMarquee(Host::SceneObject* canvas, GalleryManager* gallery);
// The orthographic camera, the element table it looks down on and the page that scrubs it.
void BuildScrub(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildNotifications(Host::SceneObject* canvas, GalleryManager* gallery);
void BuildTransitions(Host::SceneObject* canvas, GalleryManager* gallery);

} // namespace AtomRoomContent::Gallery
