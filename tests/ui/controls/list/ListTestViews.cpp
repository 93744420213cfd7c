// The test views in the reflection registry, so the list can create them by type.
#include "ui/controls/list/ListTestSupport.h"

HOST_REFLECT(ListTest::TestView, "ListTest.TestView", Halcyra::UI::List::ViewBase) {}
HOST_REFLECT(ListTest::OtherView, "ListTest.OtherView", ListTest::TestView) {}
HOST_REFLECT(ListTest::OpenList, "ListTest.OpenList", Halcyra::UI::List::VidaList) {}
