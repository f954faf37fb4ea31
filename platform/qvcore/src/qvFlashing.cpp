/*
 * Keeps the on/off phase of a flashing window and repaints it at each change.
 */
#include "qvcore/qvFlashing.h"

#include <wx/window.h>

void qvFlashing::StartFlashing(int periodMs)
{
    // Restarting a timer with the same period would delay its next tick, so repeated calls leave
    // it running.
    if (m_timer.IsRunning() && m_timer.GetInterval() == periodMs)
        return;
    m_timer.Start(periodMs);
}

void qvFlashing::StopFlashing()
{
    m_timer.Stop();
    if (m_phaseOn)
    {
        m_phaseOn = false;
        m_window.Refresh();
    }
}

void qvFlashing::ToggleFlashPhase()
{
    m_phaseOn = !m_phaseOn;
    m_window.Refresh();
}
