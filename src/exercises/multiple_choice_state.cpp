// Filled in by the state class of this exercise.
