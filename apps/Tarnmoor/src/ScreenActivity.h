#pragma once
// The touch screen's activity: the pointer is hidden a second after it last moved, and after four
// minutes without activity the studio's picture replaces the control page. Activity is a mouse
// move of more than five pixels, a right click, or the window becoming active or focused.
// No toolkit here: the window supplies its pages, cursor and timers through the interfaces below.

#include <cstdlib>

class ActivityTimer
{
public:
    virtual ~ActivityTimer() = default;
    virtual bool IsRunning() const = 0;
    virtual void StartOnce(int milliseconds) = 0;
    virtual void Stop() = 0;
};

class ActivityScreen
{
public:
    virtual ~ActivityScreen() = default;
    virtual int GetPage() const = 0;
    virtual void ShowPage(int page) = 0;
    virtual void SetPointerVisible(bool visible) = 0;
};

class ScreenActivity
{
public:
    enum Page { CONTROL_PAGE = 0, PICTURE_PAGE = 1, NOT_DEFINED_PAGE = 2 };
    static constexpr int CURSOR_MS = 1000;
    static constexpr int INACTIVITY_MS = 240000;
    static constexpr int MOVE_THRESHOLD = 5;

    ScreenActivity(ActivityScreen& screen, ActivityTimer& cursorTimer, ActivityTimer& inactivityTimer)
        : m_screen(screen), m_cursorTimer(cursorTimer), m_inactivityTimer(inactivityTimer)
    {
    }

    // Starts counting inactivity (the end of the window's construction).
    void Start() { m_inactivityTimer.StartOnce(INACTIVITY_MS); }
    // fromMouseMove: a mouse move (the pointer hides again later); false: a right click (the
    // pointer stays visible for the pop-up menu).
    void Wake(bool fromMouseMove);
    void OnCursorTimer() { m_screen.SetPointerVisible(false); }
    // pictureLoaded and idle: the studio picture may replace the control page.
    void OnInactivityTimer(bool pictureLoaded, bool idle);
    // The window became active or got the focus.
    void OnActivate();
    // An action needs the operator: leave the picture and stop counting.
    void LeavePictureForAction();

    bool SwallowNextWake() const { return m_swallowNextWake; }
    void SetSwallowNextWake(bool swallow) { m_swallowNextWake = swallow; }

    // The mouse filter's rule: a move counts when it is more than five pixels away in x or y
    // from where the last counted move was. Remembers the new position when it counts.
    bool MoveCounts(int x, int y);

private:
    ActivityScreen& m_screen;
    ActivityTimer& m_cursorTimer;
    ActivityTimer& m_inactivityTimer;
    bool m_swallowNextWake = false;
    int m_lastWakeX = 0;
    int m_lastWakeY = 0;
};
