#pragma once

#include "platform/platform.h"

namespace ui {

// The application: the frame "Quillora" with its menu and accelerators, and the one
// catalogue state of the run.
class tlitapp : public platform::TApplication {
  public:
    tlitapp() : TApplication("Zez") {}
    void InitMainWindow() override;
    void InitInstance() override;
    void Done() override;
};

}  // namespace ui
