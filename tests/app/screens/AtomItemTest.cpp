// The picker's element record: the atomic number read from the template's name.
#include "app/screens/AtomItem.h"

#include "app/scene/AtomController.h"
#include "host/SceneObject.h"

#include <gtest/gtest.h>

namespace {

// The number is the text before the first hyphen, or the whole name if there is none. That text
// must be digits throughout: "26a" and the empty start of "-26" leave the record's number alone.
TEST(AtomItem, TakesTheAtomicNumberFromTheTemplateName) {
    struct Case {
        const char* name;
        int expected; // from a record that held 7 before
    };
    for (Case c : {Case{"26-Iron", 26}, Case{"118-Oganesson", 118}, Case{"1-", 1}, Case{"8", 8},
                   Case{"26-Iron-Isotope", 26}, Case{"Iron", 7}, Case{"Iron-26", 7}, Case{"-26", 7},
                   Case{"26a-Iron", 7}, Case{"", 7}}) {
        SCOPED_TRACE(c.name);
        auto* atom = Host::SceneObject::CreateDetached(c.name)->AddComponent<AtomController>();
        AtomItem* item = Host::SceneObject::CreateDetached("Record", true)->AddComponent<AtomItem>();
        // Starting from 7 tells a number left alone apart from one reset to 0.
        item->atomicNumberInt = 7;
        item->setAtom(atom);
        // The template is stored even when its name gives no number.
        EXPECT_EQ(item->atomTemplate.get(), atom);
        EXPECT_EQ(item->atomicNumberInt, c.expected);
    }
}

TEST(AtomItem, ANewRecordWithAWordNameStaysAtZero) {
    auto* atom = Host::SceneObject::CreateDetached("Unobtainium")->AddComponent<AtomController>();
    AtomItem* item = Host::SceneObject::CreateDetached("Record", true)->AddComponent<AtomItem>();
    item->setAtom(atom);
    EXPECT_EQ(item->atomicNumberInt, 0);
}

} // namespace
