// Filled in by the tests of the typing exercise's state.
