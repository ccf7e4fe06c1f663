/*
 * Lays out the WeChat form's single amount field and a note on how the money is paid out. After
 * the uid, the application carries only the pay type and the amount.
 */
#include "earning/withdrawal/verificated_wechat_controller.h"

#include "platform/ui/screen.h"

namespace pelvar {

std::vector<std::pair<std::string, std::string>> VerificatedWechatController::applicationParameters() const {
    return {{"pay_type", "wechat"}, {"money", choseTextFile->text()}};
}

double VerificatedWechatController::buildScene(platform::View& root, double top) {
    const double W = platform::Screen::main().size().width;
    choseCountTitle = makeLabel("choseCountTitle", "提现金额(元)", {15, top, 120, 40});
    root.addSubview(choseCountTitle);
    choseTextFile = makeField("choseTextFile", "请选择提现金额", {135, top, W - 150, 40});
    root.addSubview(choseTextFile);
    inputTextfile = makeField("inputTextfile", "", {0, 0, 0, 0});
    inputTextfile->setHidden(true);
    root.addSubview(inputTextfile);
    remindLabel = makeLabel("remindLabel", "提现将以微信红包的形式发放到您绑定的微信", {15, top + 50, W - 30, 20});
    remindLabel->setFont(platform::Font::system(12));
    root.addSubview(remindLabel);
    // The caption is found by name because loadView adds the base balance caption before it calls
    // buildScene. The pointer is null if that view's name differs.
    restCountTitle = std::dynamic_pointer_cast<platform::Label>(root.viewNamed("restCountTitle"));
    return top + 70;
}

}  // namespace pelvar
