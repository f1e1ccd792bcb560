/*
 * Checks that a ZelRef takes and gives back references in balance, and in which order it swaps its
 * pointer and releases the old object. The first test runs small lambdas on one freshly adopted
 * object and compares its count while the answer is still alive. The second lets an object look
 * back, as it is released, at the ZelRef that held it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelRef.h"

namespace {

// A counted object that notes, when it goes, what a watched pointer held.
class Watched : public ZelObject {
public:
    struct Note {
        bool gone = false;
        const void* heldAtRelease = this;  // anything but what Free writes
    };

    Watched(Note& note, const ZelRef<Watched>* watch) : m_note(note), m_watch(watch) {}
    // Free only records what it sees; Releasei does the delete. The note is held by reference, so
    // it must outlive the object.
    void Free() override {
        m_note.gone = true;
        if (m_watch) m_note.heldAtRelease = m_watch->Get();
    }
    void Releasei() override { delete this; }

private:
    Note& m_note;
    const ZelRef<Watched>* m_watch;
};

}  // namespace

TEST(ZelRef, CountsAcrossAdoptCopyMoveAndReassignment) {
    using Ref = ZelRef<Watched>;
    struct Case {
        const char* what;
        // Acts on r (which adopted the object); the answer is kept until the
        // count has been looked at.
        std::function<Ref(Ref& r)> act;
        int32_t count;  // besides the test's own reference
        bool held;      // r still points at the object
    };
    const Case cases[] = {
        {"adopt", [](Ref&) { return Ref(); }, 1, true},
        {"share", [](Ref& r) { return Ref(r.Get()); }, 2, true},
        {"copy", [](Ref& r) { return Ref(r); }, 2, true},
        {"move", [](Ref& r) { return Ref(std::move(r)); }, 1, false},
        {"copy to self",
         [](Ref& r) {
             // The alias makes both sides one ZelRef, so a release without a matching AddRef would
             // show as a count below 1.
             Ref& same = r;
             r = same;
             return Ref();
         },
         1, true},
        {"move to self",
         [](Ref& r) {
             Ref& same = r;
             r = std::move(same);
             return Ref();
         },
         1, true},
        {"set to itself",
         [](Ref& r) {
             r.Set(r.Get());
             return Ref();
         },
         1, true},
        {"copy assigned elsewhere",
         [](Ref& r) {
             Ref other;
             other = r;
             return other;
         },
         2, true},
        {"reset",
         [](Ref& r) {
             r.Reset();
             return Ref();
         },
         0, false},
        {"null assigned",
         [](Ref& r) {
             r = nullptr;
             return Ref();
         },
         0, false},
        {"detach", [](Ref& r) { return Ref::Adopt(r.Detach()); }, 1, false},
    };
    for (const Case& c : cases) {
        Watched::Note note;
        auto* object = new Watched(note, nullptr);
        // A new object starts with a count of 1, which Adopt takes over below without adding. This
        // AddRef makes it 2, so the object can still be read after r and kept are gone.
        object->AddRef();  // the test's own: the object outlives the case
        {
            Ref r = Ref::Adopt(object);
            Ref kept = c.act(r);
            // For "share", r and kept hold one reference apiece and the test a third: 1 + 2 = 3.
            EXPECT_EQ(object->GetRefCount(), 1 + c.count) << c.what;
            EXPECT_EQ(r.Get() == object, c.held) << c.what;
        }
        EXPECT_EQ(object->GetRefCount(), 1) << c.what << ": every reference taken was given back";
        object->Release();
        EXPECT_TRUE(note.gone) << c.what;
    }
}

TEST(ZelRef, AReleasedObjectSeesThePointerAlreadyMovedOn) {
    ZelRef<Watched> ref;
    Watched::Note first, second;
    ref = ZelRef<Watched>::Adopt(new Watched(first, &ref));
    auto* next = new Watched(second, &ref);
    ref.Set(next);
    // Set took a reference of its own, so this gives back the one from new and leaves ref as the
    // sole owner.
    next->Release();
    EXPECT_TRUE(first.gone);
    EXPECT_EQ(first.heldAtRelease, next) << "a reassignment releases the old object after the new is in place";
    ref.Reset();
    EXPECT_TRUE(second.gone);
    EXPECT_EQ(second.heldAtRelease, nullptr) << "Reset clears the pointer before it releases";
}
