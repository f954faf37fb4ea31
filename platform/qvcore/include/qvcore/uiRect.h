#pragma once
// The integer settings every touch-screen widget carries: a tag the program may use freely (a
// button hands it to its click handler as the event's extra-long value) and the corner radius
// its face is drawn with.

class uiRect
{
public:
    void SetIntData(int data) { m_intData = data; }
    int GetIntData() const { return m_intData; }

    void SetCornerRadius(int radius) { m_cornerRadius = radius < 0 ? 0 : radius; }
    int GetCornerRadius() const { return m_cornerRadius; }

private:
    int m_intData = 0;
    int m_cornerRadius = 4;
};
