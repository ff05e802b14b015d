/*
 * Checks that a running event call works from the subscribers it had when it began. The first
 * subscriber changes the event from inside its own call, and every handler writes a line into one
 * shared list. Comparing that list after a first and a second call shows who was told, and in what
 * order.
 */
#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Event;

// A handler may unsubscribe itself, subscribe others or end the event while it is
// called, with one subscriber (the quick path) or several.
TEST(EventTest, AHandlerMayChangeOrEndTheEventWhileItIsCalled) {
    enum class Change { UnsubscribeItself, SubscribeAnother, DestroyTheEvent };
    for (int others : {0, 2}) {
        for (Change change : {Change::UnsubscribeItself, Change::SubscribeAnother, Change::DestroyTheEvent}) {
            SCOPED_TRACE(testing::Message() << "others " << others << ", change " << static_cast<int>(change));
            std::vector<std::string> calls;
            auto event = std::make_unique<Event<int>>();
            Event<int>::Token self = 0;
            std::string name = "changer";  // copied into the handler, read after the change
            // The handler holds self by reference because the token is known only once Subscribe
            // has returned; it is read later, when Invoke runs the handler.
            self = event->Subscribe([&, name](int v) {
                if (change == Change::UnsubscribeItself) event->Unsubscribe(self);
                if (change == Change::SubscribeAnother) {
                    event->Subscribe([&](int w) { calls.push_back("new " + std::to_string(w)); });
                }
                if (change == Change::DestroyTheEvent) event.reset();
                calls.push_back(name + " " + std::to_string(v));
            });
            for (int i = 0; i < others; ++i) {
                event->Subscribe([&, i](int v) { calls.push_back("other" + std::to_string(i) + " " + std::to_string(v)); });
            }
            event->Invoke(1);
            // After DestroyTheEvent with two others the list must still be changer 1, other0 1,
            // other1 1: the running call outlasts the event object.
            std::vector<std::string> expected{"changer 1"};
            for (int i = 0; i < others; ++i) expected.push_back("other" + std::to_string(i) + " 1");
            EXPECT_EQ(calls, expected) << "those subscribed when the call began, and only those";
            // No event is left to call a second time once the handler has reset the pointer.
            if (!event) continue;
            calls.clear();
            event->Invoke(2);
            expected.clear();
            if (change != Change::UnsubscribeItself) expected.push_back("changer 2");
            for (int i = 0; i < others; ++i) expected.push_back("other" + std::to_string(i) + " 2");
            if (change == Change::SubscribeAnother) expected.push_back("new 2");
            EXPECT_EQ(calls, expected);
        }
    }
}

}  // namespace
