#pragma once
// The widgets' events: an engine::Event whose subscribers stay with the widget
// they were added to; a widget cloned from a template starts with none.
#include "engine/core/event.hpp"

namespace engine::ui {

template <typename... Args>
class UiEvent : public Event<Args...> {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : Event<Args...>() {}
    UiEvent& operator=(const UiEvent&) { this->Clear(); return *this; }
};

}  // namespace engine::ui
