// Keeps the UI library non-empty while it is being built up.
