// Filled in by the typing exercise's state.
