/*
 * Lays out the Alipay form's account, name and amount fields below the balance. It turns what was
 * typed into the application's parameters, which WithdrawalForm sends after the uid.
 */
#include "earning/withdrawal/not_verificate_alipay_controller.h"

#include "platform/ui/screen.h"

namespace pelvar {

// The values are taken straight from the fields. applyForWithdrawal has already required all three
// to be non-empty before this is called.
std::vector<std::pair<std::string, std::string>> NotVerificateAlipayController::applicationParameters() const {
    return {{"pay_type", "alipay"},
            {"money", choseCountLabel->text()},
            {"pay_name", alipayUserName->text()},
            {"pay_account", alipayCountNumber->text()}};
}

double NotVerificateAlipayController::buildScene(platform::View& root, double top) {
    const double W = platform::Screen::main().size().width;
    root.addSubview(makeLabel("alipayCountTitle", "支付宝账号", {15, top, 120, 40}));
    alipayCountNumber = makeField("alipayCountNumber", "请输入支付宝账号", {135, top, W - 150, 40});
    root.addSubview(alipayCountNumber);
    root.addSubview(makeLabel("alipayUserTitle", "真实姓名", {15, top + 50, 120, 40}));
    alipayUserName = makeField("alipayUserName", "请输入支付宝实名认证的姓名", {135, top + 50, W - 150, 40});
    root.addSubview(alipayUserName);
    root.addSubview(makeLabel("choseCountTitle", "提现金额(元)", {15, top + 100, 120, 40}));
    choseCountLabel = makeField("choseCountLabel", "请选择提现金额", {135, top + 100, W - 150, 40});
    root.addSubview(choseCountLabel);
    auto fee = makeLabel("feeLabel", "支付宝提现每笔收取手续费1元", {15, top + 150, W - 30, 20});
    fee->setFont(platform::Font::system(12));
    root.addSubview(fee);
    // The fee note starts at top + 150 and is 20 high, so top + 170 is its bottom edge. loadView
    // places the apply button 30 below that edge.
    return top + 170;
}

}  // namespace pelvar
