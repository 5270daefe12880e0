// The ControlColour widget lands here.
