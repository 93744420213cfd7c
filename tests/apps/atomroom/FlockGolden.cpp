// The golden-image comparison of the host tests, built into this program too.
#include "host/render/GoldenImage.cpp"
