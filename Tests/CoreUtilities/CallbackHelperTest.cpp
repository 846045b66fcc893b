/*
 * Tests a callback helper that keeps a listener registered with an event while it lives, and an
 * adapter that deletes the object it was given when it is itself deleted. The first test combines
 * them: clearing a list of IDestroy pointers ends the helper and with it the registration. The
 * second watches the deletion through a flag.
 */
#include "Support/CountingCommand.h"

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/CoreUtilities/CCallbackHelper.h"
#include "Orvak/CoreUtilities/TDestroyAdapter.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

using namespace Orvak::Core;
using namespace Orvak::CoreUtilities;
using OrvakTest::CCountingCommand;

TEST(CallbackHelper, KeepsTheListenerRegisteredForItsLifetimeOnly)
{
    CEventProvider event;
    CCountingCommand listener;
    CCountingCommand other;
    event.AddListener(other);

    // The owner keeps its helpers as objects to destroy, the way a model keeps its own.
    std::list<std::unique_ptr<IDestroy>> owned;
    owned.emplace_back(new TDestroyAdapter<CCallbackHelper>(new CCallbackHelper(event, listener)));
    event.Notify();
    EXPECT_EQ(listener.runs, 1);

    owned.clear();
    event.Notify();
    EXPECT_EQ(listener.runs, 1) << "destroying the helper unregisters the listener";
    // The other listener heard both notifications, so the removal took out one listener and not
    // the whole list.
    EXPECT_EQ(other.runs, 2);
}

TEST(DestroyAdapter, DeletesThroughTheObjectsVirtualDestructor)
{
    struct CBase
    {
        virtual ~CBase() = default;
    };
    struct CDerived : CBase
    {
        explicit CDerived(bool& destroyed) : m_destroyed(destroyed) {}
        ~CDerived() override { m_destroyed = true; }
        bool& m_destroyed;
    };

    bool destroyed = false;
    IDestroy* adapter = new TDestroyAdapter<CBase>(new CDerived(destroyed));
    delete adapter;
    EXPECT_TRUE(destroyed);

    // Deleting an adapter around null has to work too; reaching the end of the test is the check.
    IDestroy* empty = new TDestroyAdapter<CBase>(nullptr);
    delete empty;
}
