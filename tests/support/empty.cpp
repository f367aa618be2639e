// Keeps the helper libraries non-empty before they have helpers of their own.
