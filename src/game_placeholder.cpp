// Keeps the library non-empty while it is being built up.
