// Filled in by the information window.
