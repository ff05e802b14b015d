/*
 * Default behaviour of a screen: Show and Hide switch its panel, and back pops the manager's
 * stack, showing the screen underneath.
 */
#include "game/ui/imenu.hpp"

#include "engine/core/log.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"

void IMenu::Show(bool) {
    if (Panel) Panel->SetActive(true);
    // Hide leaves the banner alone, so the next screen's Show decides whether it stays.
    if (showBanner) {
        engine::Log::Info("IMenu:: ShowBanner");
        KWAdverts::ShowBanner();
    } else if (KWAdverts::IsBannerShowing()) {
        KWAdverts::HideBanner();
    }
}

void IMenu::Hide() {
    if (Panel) Panel->SetActive(false);
}

void IMenu::OnBackButtonPressed() {
    if (auto* manager = IMenuManager::Instance()) manager->PopMenu(true, true);
}

void IMenu::ShowNotYetImplemented() {
    KWMsgBox::Show("Not Yet Implemented", "This area is closed for development!");
}
