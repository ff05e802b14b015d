// Shared set-up of the test program.
