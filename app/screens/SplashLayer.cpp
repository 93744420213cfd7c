/*
 * Runs a chain of timed pictures on a single image. Update feeds each frame's time to the current
 * splash, and its true result goes to GoToNextSplash, which starts the next splash or hides the
 * image and pops the layer. The shared state is m_index: any value outside the list makes
 * currentSplash null, which the other methods read as "nothing is playing". Awake must have
 * created the image before a splash can show on it, while the timing works without one.
 */
#include "app/screens/SplashLayer.h"

#include "app/scene/AppManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/ui/UIJson.h"

namespace {
// A null image is ignored, so callers can pass an empty reference's pointer straight through.
void SetAlpha(Host::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}
} // namespace

// ---- one splash ---------------------------------------------------------------------------------------

void SplashLayer::Splash::Start(Host::Image* target) {
    image = Host::Ref<Host::Image>(target);
    // The clock is reset before the null check below, so a splash without an image still lasts its
    // full time.
    elapsedSeconds = 0;
    durationSeconds = delaySeconds + fadeInSeconds + fullOpacitySeconds + fadeOutSeconds;
    if (!target) return;
    target->setSprite(sprite);
    target->SetNativeSize();
    target->transform()->setLocalScale(fromScale);
}

// Takes each finished phase off t, so every test sees the time within its own phase. With the
// default times, t = 0.75 leaves 0.5 in the fade-in and gives 0.5; t = 2 leaves 0.25 in the
// fade-out and gives 1 - 0.25 / 0.5 = 0.5.
float SplashLayer::Splash::OpacityAt(float t) const {
    if (t < delaySeconds) return 0;
    t -= delaySeconds;
    // t is at least 0 here, so a fade-in of 0 seconds fails the test and is never divided by.
    if (t < fadeInSeconds) return t / fadeInSeconds;
    t -= fadeInSeconds;
    if (t < fullOpacitySeconds) return 1;
    t -= fullOpacitySeconds;
    if (fadeOutSeconds <= 0) return 0;
    return std::max(0.0f, 1 - t / fadeOutSeconds);
}

bool SplashLayer::Splash::Update(float deltaSeconds) {
    elapsedSeconds += deltaSeconds;
    Host::Image* target = image.get();
    // Keeps returning true on each later call, so a splash that refuses to leave asks again every
    // frame.
    if (elapsedSeconds > durationSeconds) {
        SetAlpha(target, 0);
        return true;
    }
    if (!target) return false;
    // Avoids 0 / 0 when a splash of no length is updated with a delta of 0.
    float progress = durationSeconds > 0 ? elapsedSeconds / durationSeconds : 1;
    // From 0.9, half the duration gives 0.9 + 0.1 * 0.5 = 0.95.
    target->transform()->setLocalScale(fromScale + (Host::Vector3(1) - fromScale) * progress);
    SetAlpha(target, OpacityAt(elapsedSeconds));
    return false;
}

// ---- the sequence -------------------------------------------------------------------------------------

SplashLayer::Splash* SplashLayer::currentSplash() const {
    if (m_index < 0 || m_index >= static_cast<int32_t>(splashes.size())) return nullptr;
    return splashes[m_index].get();
}

void SplashLayer::StartCurrent() {
    if (Splash* splash = currentSplash()) splash->Start(m_image.get());
}

void SplashLayer::HideImage() {
    SetAlpha(m_image.get(), 0);
}

void SplashLayer::GoToNextSplash(bool force) {
    Splash* splash = currentSplash();
    if (splash && !splash->canBeSkipped && !force) return;
    ++m_index;
    if (currentSplash()) {
        StartCurrent();
        return;
    }
    HideImage();
    Pop(true);
}

void SplashLayer::Awake() {
    UILayer::Awake();
    Host::SceneObject* object = Host::SceneObject::Create("Splash Image", nullptr, true);
    object->transform()->SetParent(transform(), false);
    m_image = Host::Ref<Host::Image>(object->AddComponent<Host::Image>());
    StartCurrent();
}

void SplashLayer::OnPush() {
    // Start does not touch the alpha, so without this the first picture could show at a leftover
    // opacity until the next Update.
    HideImage();
    m_index = 0;
    StartCurrent();
}

void SplashLayer::Update() {
    // Awake already starts splash 0, but its time stands still until the layer is pushed.
    if (state() == State::Popped) return;
    if (Splash* splash = currentSplash()) {
        // At most one change per frame; time beyond the end of a splash is not carried into the
        // next.
        if (splash->Update(Host::Time::deltaTime)) GoToNextSplash(false);
        return;
    }
    // Only a layer without splashes gets here while shown: nothing would ever end it.
    if (state() == State::Pushed || state() == State::Pushing) {
        if (!m_warnedEmpty)
            Host::Log::Warning("SplashLayer: " + sceneObject()->Path() + " has no splashes; it pops at once");
        m_warnedEmpty = true;
        Pop(true);
    }
}

void SplashLayer::OnInteraction(std::span<const bool> contains,
                                const Halcyra::Input::Interactions& interactions) {
    UILayer::OnInteraction(contains, interactions);
    for (const Halcyra::Input::InteractionPtr& interaction : interactions) {
        if (state() != State::Pushed && state() != State::Pushing) return;
        if (!currentSplash()) return;
        if (interaction->phase != Halcyra::Input::Interaction::Phase::Began) continue;
        // Set before Pop so that currentSplash is null at once: a second press in the same batch
        // then returns above, with no second pop or vibration. This path ignores canBeSkipped.
        m_index = static_cast<int32_t>(splashes.size());
        HideImage();
        Pop(true);
        AppManager::VibrateSubtle();
    }
}

void SplashLayer::OnAfterPop() {
    Host::Destroy(sceneObject());
}

// ---- reflection ---------------------------------------------------------------------------------------

HOST_REFLECT(SplashLayer::Splash, "SplashLayer.Splash", void) {
    using Splash = SplashLayer::Splash;
    c.Field("name", &Splash::name);
    // An asset: splashes share it with whoever else shows it.
    c.Property(
        "sprite", [](const Splash& s) { return s.sprite; },
        [](Splash& s, std::shared_ptr<Host::Sprite> sprite) { s.sprite = std::move(sprite); });
    c.Field("fromScale", &Splash::fromScale);
    c.Field("delaySeconds", &Splash::delaySeconds);
    c.Field("fadeInSeconds", &Splash::fadeInSeconds);
    c.Field("fullOpacitySeconds", &Splash::fullOpacitySeconds);
    c.Field("fadeOutSeconds", &Splash::fadeOutSeconds);
    c.Field("canBeSkipped", &Splash::canBeSkipped);
    // Start sets this and the next two afresh, so they are marked NotStored.
    c.Field("image", &Splash::image, Host::Reflect::NotStored);
    c.Field("durationSeconds", &Splash::durationSeconds, Host::Reflect::NotStored);
    c.Field("elapsedSeconds", &Splash::elapsedSeconds, Host::Reflect::NotStored);
}

HOST_REFLECT(SplashLayer, "SplashLayer", Halcyra::UI::UILayer) {
    c.Field("splashes", &SplashLayer::splashes);
    c.Method("GoToNextSplash", &SplashLayer::GoToNextSplash);
}
