// The host tests' headless GL fixture and golden-image comparison, built into this program too.
#include "host/render/GoldenImage.cpp"
#include "host/render/RenderFixture.cpp"
