/*
 * Switches between the control and picture pages as activity and timer events come in. Wake and
 * OnInactivityTimer share a flag that makes the next Wake do nothing, because changing the page
 * can itself look like activity.
 */
#include "ScreenActivity.h"

void ScreenActivity::Wake(bool fromMouseMove)
{
    if (m_swallowNextWake)
    {
        // The page change that set the flag produced this event itself.
        m_swallowNextWake = false;
        return;
    }
    if (m_screen.GetPage() == NOT_DEFINED_PAGE)
        return;
    if (!m_cursorTimer.IsRunning())
    {
        m_screen.SetPointerVisible(true);
        m_cursorTimer.StartOnce(CURSOR_MS);
    }
    // Stopped after the start above, so a right click leaves the pointer showing with no timer to
    // hide it.
    if (!fromMouseMove)
        m_cursorTimer.Stop();
    m_inactivityTimer.Stop();
    m_inactivityTimer.StartOnce(INACTIVITY_MS);
    if (m_screen.GetPage() != CONTROL_PAGE)
    {
        // Set before ShowPage, so an event raised during the change already finds it.
        m_swallowNextWake = true;
        m_screen.ShowPage(CONTROL_PAGE);
    }
}

void ScreenActivity::OnInactivityTimer(bool pictureLoaded, bool idle)
{
    if (m_screen.GetPage() == NOT_DEFINED_PAGE || !pictureLoaded || !idle)
        return;
    m_swallowNextWake = true;
    m_screen.ShowPage(PICTURE_PAGE);
}

void ScreenActivity::OnActivate()
{
    if (m_screen.GetPage() == PICTURE_PAGE)
        m_screen.ShowPage(CONTROL_PAGE);
}

void ScreenActivity::LeavePictureForAction()
{
    if (m_screen.GetPage() != PICTURE_PAGE)
        return;
    m_inactivityTimer.Stop();
    m_screen.ShowPage(CONTROL_PAGE);
}

bool ScreenActivity::MoveCounts(int x, int y)
{
    // From 100, a move to 105 is ignored and 106 counts; ignored moves leave the reference alone,
    // so slow drift adds up.
    if (std::abs(x - m_lastWakeX) <= MOVE_THRESHOLD && std::abs(y - m_lastWakeY) <= MOVE_THRESHOLD)
        return false;
    m_lastWakeX = x;
    m_lastWakeY = y;
    return true;
}
