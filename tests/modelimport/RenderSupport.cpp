// The host's headless rendering fixture and golden comparison, shared with these tests.
#include "host/render/GoldenImage.cpp"
#include "host/render/RenderFixture.cpp"
