#pragma once
// The application's window: the root screen's view at the back, the views
// of presented screens above it, and overlays added by the application
// (share sheet, busy indicator, brief texts) on top. Touches enter here.

#include <memory>
#include <vector>

#include "platform/runloop/timer.h"
#include "platform/ui/view.h"

namespace platform {

class ViewController;
class ScrollView;

class Window : public View {
public:
    explicit Window(Rect frame);
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void setRootViewController(const std::shared_ptr<ViewController>& root);
    // Shows the window and makes it the application's key window.
    void makeKeyAndVisible();
    bool isVisibleWindow() const { return visible_; }

    // The root and the screens presented over it, bottom to top.
    std::vector<std::shared_ptr<ViewController>> presentedChain() const;
    std::shared_ptr<ViewController> topScreen() const;
    // True when `view` belongs to a screen with another screen presented over it.
    bool isCovered(const View& view) const;

    View* firstResponder() const { return firstResponder_.lock().get(); }
    void setFirstResponder(View* view);

    // Touches, in window coordinates: a finger goes down, moves and lifts.
    // A touch that finds no view (or meets an open alert) goes nowhere.
    bool touchDown(Point p);
    void touchMove(Point p);
    void touchUp(Point p);
    void touchCancel();
    // The view the current or last touch began in.
    View* touchedView() const { return session_.hit.lock().get(); }

    // Platform side: places a presented screen's view above its presenter's.
    void insertPresentedView(const std::shared_ptr<View>& view, const View* presenterView);

private:
    struct Session {
        bool active = false;
        std::weak_ptr<View> hit;
        Point start;
        Point last;
        Point previous;
        double startTime = 0;
        double lastTime = 0;
        double previousTime = 0;
        std::vector<std::weak_ptr<class GestureRecognizer>> recognizers;
        std::weak_ptr<GestureRecognizer> claimed;  // a long press or pan that took the touch
        std::weak_ptr<ScrollView> scroller;
        bool viewCancelled = false;
        std::shared_ptr<Timer> longPressTimer;
    };
    Touch makeTouch(TouchPhase phase) const;
    void cancelViewTouch();
    void longPressDue(std::weak_ptr<GestureRecognizer> recognizer);

    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    std::weak_ptr<View> firstResponder_;
    Session session_;
};

}  // namespace platform
