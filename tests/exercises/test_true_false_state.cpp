// Filled in by the tests of this exercise's state.
